/*
 * Binds the embedded WAV resources to the table, one per cube corner. Entry k holds the data and
 * byte size of corner k's response, in the corner order given by the header.
 */
#include "ImpulseResponseTable.h"

#include <ImpulseResponseData.h>

namespace tessaline
{

const std::array<ImpulseResponseResource, 8> impulseResponseTable {{
    { ImpulseResponseData::_01_FLb_wav, ImpulseResponseData::_01_FLb_wavSize },
    { ImpulseResponseData::_02_FRb_wav, ImpulseResponseData::_02_FRb_wavSize },
    { ImpulseResponseData::_03_RLb_wav, ImpulseResponseData::_03_RLb_wavSize },
    { ImpulseResponseData::_04_RRb_wav, ImpulseResponseData::_04_RRb_wavSize },
    { ImpulseResponseData::_05_FLt_wav, ImpulseResponseData::_05_FLt_wavSize },
    { ImpulseResponseData::_06_FRt_wav, ImpulseResponseData::_06_FRt_wavSize },
    { ImpulseResponseData::_07_RLt_wav, ImpulseResponseData::_07_RLt_wavSize },
    { ImpulseResponseData::_08_RRt_wav, ImpulseResponseData::_08_RRt_wavSize },
}};

} // namespace tessaline
