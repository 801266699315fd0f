// Compiled into every program of the suite: its file version, found by the
// updater's inventory. Kept by the linker although nothing refers to it.
#ifndef VELMORA_FILE_VERSION
#error "VELMORA_FILE_VERSION must be defined"
#endif

[[gnu::used]] static const char velmora_file_version_stamp[] =
    "VELMORA-FILEVERSION:" VELMORA_FILE_VERSION;
