# Fails unless each module in MODULES (comma-separated) holds the copying plans of every FFTW
# call it wraps: a link without the wrapping leaves them out.
string(REPLACE "," ";" modules "${MODULES}")
foreach(module IN LISTS modules)
    execute_process(COMMAND "${NM}" "${module}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} cannot read ${module}")
    endif()
    foreach(call plan_dft_1d plan_dft_r2c_1d plan_dft_c2r_1d destroy_plan execute_dft execute_dft_r2c execute_dft_c2r)
        if(NOT symbols MATCHES "[tT] __wrap_fftwf_${call}\n")
            message(FATAL_ERROR "${module} calls FFTW's fftwf_${call} unwrapped")
        endif()
    endforeach()
endforeach()
