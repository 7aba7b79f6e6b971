# Debian's JUCE does not bundle the codecs or image libraries: link the system ones.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KLV_SYSTEM_CODECS REQUIRED IMPORTED_TARGET GLOBAL
    flac vorbis vorbisenc vorbisfile ogg zlib libpng libjpeg)
add_library(klv::system_codecs ALIAS PkgConfig::KLV_SYSTEM_CODECS)
