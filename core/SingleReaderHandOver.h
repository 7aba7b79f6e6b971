#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace tessaline
{

/** Hands immutable objects from one writer thread to a real-time reader that never blocks.

    The real-time reader takes the published object by exchanging the published pointer with
    null and puts it back when done; the writer spins until the object is back before it
    replaces it. A second real-time reader that comes while the object is taken finds null and
    gets nothing, so at most one reader ever holds the object, whoever calls. */
template <typename T>
class SingleReaderHandOver
{
public:
    SingleReaderHandOver() : current (std::make_unique<T>()), published (current.get()) {}

    /** Writer: publishes next and deletes the previous object once no reader holds it. */
    void replace (std::unique_ptr<T> next)
    {
        const std::lock_guard<std::mutex> lock (writerMutex);

        for (;;)
        {
            auto* expected = current.get();

            if (published.compare_exchange_weak (expected, next.get()))
                break;
        }

        current = std::move (next);
    }

    /** Real-time reader: calls use (const T&) with the published object, without blocking or
        allocating. Returns false, without calling use, while another reader holds it. */
    template <typename Use>
    bool readLockFree (Use&& use)
    {
        auto* const taken = published.exchange (nullptr);

        if (taken == nullptr)
            return false;

        struct PutBack
        {
            ~PutBack() { owner.published.exchange (object); }
            SingleReaderHandOver& owner;
            T* object;
        } const putBack { *this, taken };

        use (static_cast<const T&> (*taken));
        return true;
    }

    /** Any other reader: a copy of the newest object, taken under the writer's lock. */
    T readLocked()
    {
        const std::lock_guard<std::mutex> lock (writerMutex);
        return *current;
    }

private:
    std::unique_ptr<T> current;
    std::atomic<T*> published;
    std::mutex writerMutex;
};

} // namespace tessaline
