// The framework's FFTW back end plans its transforms in place on unaligned data, for
// which FFTW picks buffered algorithms that allocate on every execution: on the audio
// thread. The link wraps the seven FFTW calls that the framework makes (see the top-level
// CMakeLists.txt), so that every plan transforms out of place between two aligned
// buffers of its own and the data is copied in and out: no execution allocates.

#include <fftw3.h>

#include <cstring>

extern "C"
{
fftwf_plan __real_fftwf_plan_dft_1d (int, fftwf_complex*, fftwf_complex*, int, unsigned);
fftwf_plan __real_fftwf_plan_dft_r2c_1d (int, float*, fftwf_complex*, unsigned);
fftwf_plan __real_fftwf_plan_dft_c2r_1d (int, fftwf_complex*, float*, unsigned);
void __real_fftwf_destroy_plan (fftwf_plan);
}

namespace
{

struct CopyingPlan
{
    fftwf_plan plan;
    void* input;
    void* output;
    size_t inputBytes, outputBytes;
};

void destroy (CopyingPlan* copying)
{
    if (copying->plan != nullptr)
        __real_fftwf_destroy_plan (copying->plan);

    fftwf_free (copying->input);
    fftwf_free (copying->output);
    delete copying;
}

template <typename Input, typename Output, typename Create>
void* makePlan (int inputCount, int outputCount, Create&& create)
{
    const auto inputBytes = sizeof (Input) * (size_t) inputCount;
    const auto outputBytes = sizeof (Output) * (size_t) outputCount;
    auto* copying = new CopyingPlan { nullptr, fftwf_malloc (inputBytes), fftwf_malloc (outputBytes), inputBytes, outputBytes };

    if (copying->input != nullptr && copying->output != nullptr)
        copying->plan = create (static_cast<Input*> (copying->input), static_cast<Output*> (copying->output));

    if (copying->plan != nullptr)
        return copying;

    destroy (copying);
    return nullptr;
}

void execute (void* plan, const void* input, void* output)
{
    const auto& copying = *static_cast<CopyingPlan*> (plan);
    std::memcpy (copying.input, input, copying.inputBytes);
    fftwf_execute (copying.plan);
    std::memcpy (output, copying.output, copying.outputBytes);
}

} // namespace

// The signatures are those with which the framework declares and calls these functions.
extern "C"
{

void* __wrap_fftwf_plan_dft_1d (int n, void*, void*, int sign, int)
{
    return makePlan<fftwf_complex, fftwf_complex> (n, n, [&] (fftwf_complex* in, fftwf_complex* out)
    {
        return __real_fftwf_plan_dft_1d (n, in, out, sign, FFTW_ESTIMATE);
    });
}

void* __wrap_fftwf_plan_dft_r2c_1d (int n, void*, void*, int)
{
    return makePlan<float, fftwf_complex> (n, n / 2 + 1, [&] (float* in, fftwf_complex* out)
    {
        return __real_fftwf_plan_dft_r2c_1d (n, in, out, FFTW_ESTIMATE);
    });
}

void* __wrap_fftwf_plan_dft_c2r_1d (int n, void*, void*, int)
{
    return makePlan<fftwf_complex, float> (n / 2 + 1, n, [&] (fftwf_complex* in, float* out)
    {
        return __real_fftwf_plan_dft_c2r_1d (n, in, out, FFTW_ESTIMATE);
    });
}

void __wrap_fftwf_destroy_plan (void* plan)
{
    if (plan != nullptr)
        destroy (static_cast<CopyingPlan*> (plan));
}

void __wrap_fftwf_execute_dft (void* plan, void* input, void* output)     { execute (plan, input, output); }
void __wrap_fftwf_execute_dft_r2c (void* plan, void* input, void* output) { execute (plan, input, output); }
void __wrap_fftwf_execute_dft_c2r (void* plan, void* input, void* output) { execute (plan, input, output); }

}
