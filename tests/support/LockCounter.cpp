/*
 * Counts lock acquisitions and waits per thread: each __wrap_ function adds one to a thread_local
 * tally when it is active, then calls the matching __real_ function, so the lock itself behaves as
 * before. ScopedLockCounter activates and zeroes the tally when built and deactivates it when
 * destroyed, and getCount reads the calling thread's tally. Try and timed variants count once per
 * call whether they succeed or not, because counting happens before the real call.
 */
#include "support/LockCounter.h"

#include <pthread.h>
#include <semaphore.h>
#include <ctime>

// A program that uses this counter links with --wrap for every function below, so that
// each call from its own objects comes here first.
extern "C"
{
int __real_pthread_mutex_lock (pthread_mutex_t*);
int __real_pthread_mutex_trylock (pthread_mutex_t*);
int __real_pthread_mutex_timedlock (pthread_mutex_t*, const timespec*);
int __real_pthread_rwlock_rdlock (pthread_rwlock_t*);
int __real_pthread_rwlock_tryrdlock (pthread_rwlock_t*);
int __real_pthread_rwlock_wrlock (pthread_rwlock_t*);
int __real_pthread_rwlock_trywrlock (pthread_rwlock_t*);
int __real_pthread_cond_wait (pthread_cond_t*, pthread_mutex_t*);
int __real_pthread_cond_timedwait (pthread_cond_t*, pthread_mutex_t*, const timespec*);
int __real_sem_wait (sem_t*);
int __real_sem_timedwait (sem_t*, const timespec*);
}

namespace
{
    struct Counter
    {
        bool active;
        size_t count;
    };

    // thread_local keeps each thread's count apart, so locks taken by other threads during a test
    // never show up in it.
    thread_local Counter counter {};

    void countLock()  { if (counter.active) ++counter.count; }
}

namespace klvtest
{

// Zeroing here means a counter built while another is live on the same thread wipes the outer
// count.
ScopedLockCounter::ScopedLockCounter()    { counter = { true, 0 }; }
ScopedLockCounter::~ScopedLockCounter()   { counter.active = false; }
size_t ScopedLockCounter::getCount() const { return counter.count; }

} // namespace klvtest

extern "C"
{

// Every wrapper counts before it forwards, so a call that blocks has already been counted while it
// waits.
int __wrap_pthread_mutex_lock (pthread_mutex_t* m)                           { countLock(); return __real_pthread_mutex_lock (m); }
int __wrap_pthread_mutex_trylock (pthread_mutex_t* m)                        { countLock(); return __real_pthread_mutex_trylock (m); }
int __wrap_pthread_mutex_timedlock (pthread_mutex_t* m, const timespec* t)   { countLock(); return __real_pthread_mutex_timedlock (m, t); }
int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* l)                       { countLock(); return __real_pthread_rwlock_rdlock (l); }
int __wrap_pthread_rwlock_tryrdlock (pthread_rwlock_t* l)                    { countLock(); return __real_pthread_rwlock_tryrdlock (l); }
int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* l)                       { countLock(); return __real_pthread_rwlock_wrlock (l); }
int __wrap_pthread_rwlock_trywrlock (pthread_rwlock_t* l)                    { countLock(); return __real_pthread_rwlock_trywrlock (l); }
// A condition wait counts once per call, even though the real call releases the mutex and takes it
// again inside.
int __wrap_pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)         { countLock(); return __real_pthread_cond_wait (c, m); }
int __wrap_pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const timespec* t)
                                                                             { countLock(); return __real_pthread_cond_timedwait (c, m, t); }
int __wrap_sem_wait (sem_t* s)                                               { countLock(); return __real_sem_wait (s); }
int __wrap_sem_timedwait (sem_t* s, const timespec* t)                       { countLock(); return __real_sem_timedwait (s, t); }

}
