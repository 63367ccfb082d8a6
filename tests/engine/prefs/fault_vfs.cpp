/*
 * Forwards SQLite's file and system calls to the default VFS, returning error codes instead for
 * chosen files while a fault is set. The FaultVfs constructor fills one global Control record and
 * registers it as the default; each open then puts a FaultFile header in front of the real VFS's
 * file object, and kMethods sends later calls on that file through the wrappers. They look at
 * control.fault on each call, so a new fault also reaches files that are already open. Because the
 * record is global, only one FaultVfs may be alive at a time.
 */
#include "fault_vfs.hpp"

#include <cstring>

namespace engine::prefs_test {
namespace {

// Static because SQLite keeps a pointer to the registered sqlite3_vfs, and because the file
// callbacks are plain functions that receive nothing but the file.
struct Control {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  std::string match;
  Fault fault = Fault::None;
  int refusedLocks = 0;
  int sleeps = 0;
};
Control control;

// Header of the block SQLite allocates for each open file. base must stay first, because SQLite
// passes a sqlite3_file pointer that cast() reads as a FaultFile. The real VFS's object starts
// right behind the header: with 8-byte pointers the header is padded to 16 bytes, so real() points
// at byte 16.
struct FaultFile {
  sqlite3_file base;
  bool watched;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* cast(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }
bool failing(sqlite3_file* file, Fault fault) { return cast(file)->watched && control.fault == fault; }

int closeFile(sqlite3_file* f) { return cast(f)->real()->pMethods->xClose(cast(f)->real()); }
int readFile(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  // Reads fail under IoError only. A full disk leaves them working, which is why the store can
  // still show its values under Full.
  if (failing(f, Fault::IoError)) return SQLITE_IOERR_READ;
  return cast(f)->real()->pMethods->xRead(cast(f)->real(), buffer, amount, offset);
}
int writeFile(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (failing(f, Fault::Full)) return SQLITE_FULL;
  if (failing(f, Fault::IoError)) return SQLITE_IOERR_WRITE;
  return cast(f)->real()->pMethods->xWrite(cast(f)->real(), buffer, amount, offset);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
  if (failing(f, Fault::Full)) return SQLITE_FULL;
  if (failing(f, Fault::IoError)) return SQLITE_IOERR_TRUNCATE;
  return cast(f)->real()->pMethods->xTruncate(cast(f)->real(), size);
}
int syncFile(sqlite3_file* f, int flags) {
  if (failing(f, Fault::IoError)) return SQLITE_IOERR_FSYNC;
  return cast(f)->real()->pMethods->xSync(cast(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return cast(f)->real()->pMethods->xFileSize(cast(f)->real(), size);
}
int lockFile(sqlite3_file* f, int level) {
  // RESERVED, PENDING and EXCLUSIVE are refused while SHARED is still granted, so a busy file can
  // be read but not written through file locks.
  if (failing(f, Fault::Busy) && level > SQLITE_LOCK_SHARED) {
    ++control.refusedLocks;
    return SQLITE_BUSY;
  }
  return cast(f)->real()->pMethods->xLock(cast(f)->real(), level);
}
int unlockFile(sqlite3_file* f, int level) { return cast(f)->real()->pMethods->xUnlock(cast(f)->real(), level); }
int checkReservedLock(sqlite3_file* f, int* out) {
  return cast(f)->real()->pMethods->xCheckReservedLock(cast(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* argument) {
  return cast(f)->real()->pMethods->xFileControl(cast(f)->real(), op, argument);
}
int sectorSize(sqlite3_file* f) { return cast(f)->real()->pMethods->xSectorSize(cast(f)->real()); }
int deviceCharacteristics(sqlite3_file* f) {
  return cast(f)->real()->pMethods->xDeviceCharacteristics(cast(f)->real());
}
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // A nonzero extend lets SQLite grow the shared memory, which needs disk space; a call that only
  // maps what is already there goes through.
  if (extend != 0 && failing(f, Fault::Full)) return SQLITE_IOERR_SHMSIZE;
  return cast(f)->real()->pMethods->xShmMap(cast(f)->real(), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return cast(f)->real()->pMethods->xShmLock(cast(f)->real(), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) { cast(f)->real()->pMethods->xShmBarrier(cast(f)->real()); }
int shmUnmap(sqlite3_file* f, int deleteFlag) {
  return cast(f)->real()->pMethods->xShmUnmap(cast(f)->real(), deleteFlag);
}
int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;  // no memory mapping: every read goes through readFile, where faults are injected
  (void)f;
  (void)offset;
  (void)amount;
  return SQLITE_OK;
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
  return cast(f)->real()->pMethods->xUnfetch(cast(f)->real(), offset, pointer);
}

// The slots are positional and must follow the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared-memory and fetch slots are filled, so the wrapped file's methods have to provide
// those they forward to.
const sqlite3_io_methods kMethods = {
    3,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    syncFile,
    fileSize,
    lockFile,
    unlockFile,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* wrapper = cast(file);
  // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. Clearing it
  // first means the refusal below leaves nothing to close.
  wrapper->base.pMethods = nullptr;
  // Decided once, at open. SQLite passes a null name for temporary files, which are then never
  // watched. A folder path as match also covers the write-ahead log, whose name starts with the
  // database's path.
  wrapper->watched = name != nullptr && std::strstr(name, control.match.c_str()) != nullptr;
  if (wrapper->watched && control.fault == Fault::Permission) return SQLITE_CANTOPEN;
  const int code = control.real->xOpen(control.real, name, wrapper->real(), flags, outFlags);
  // Follows the real file rather than the return code: if the real open failed but still set its
  // methods, xClose must reach it.
  if (wrapper->real()->pMethods != nullptr) wrapper->base.pMethods = &kMethods;
  return code;
}
int deleteFile(sqlite3_vfs*, const char* name, int syncDir) {
  return control.real->xDelete(control.real, name, syncDir);
}
// No fault applies here, so a file that Permission refuses to open is still reported as existing.
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return control.real->xAccess(control.real, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return control.real->xFullPathname(control.real, name, size, out);
}
void* dlOpen(sqlite3_vfs*, const char* name) { return control.real->xDlOpen(control.real, name); }
void dlError(sqlite3_vfs*, int size, char* out) { control.real->xDlError(control.real, size, out); }
void (*dlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return control.real->xDlSym(control.real, handle, symbol);
}
void dlClose(sqlite3_vfs*, void* handle) { control.real->xDlClose(control.real, handle); }
int randomness(sqlite3_vfs*, int size, char* out) { return control.real->xRandomness(control.real, size, out); }
int sleep(sqlite3_vfs*, int microseconds) {
  ++control.sleeps;  // only SQLite's busy handler sleeps
  return control.real->xSleep(control.real, microseconds);
}
int currentTime(sqlite3_vfs*, double* out) { return control.real->xCurrentTime(control.real, out); }
int lastError(sqlite3_vfs*, int size, char* out) { return control.real->xGetLastError(control.real, size, out); }
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return control.real->xCurrentTimeInt64(control.real, out); }

}  // namespace

FaultVfs::FaultVfs(std::string match) {
  sqlite3_initialize();
  // Must run before our VFS is registered as the default; otherwise this would find the wrapper
  // itself and every forwarded call would recurse.
  control.real = sqlite3_vfs_find(nullptr);
  control.match = std::move(match);
  control.fault = Fault::None;
  control.refusedLocks = 0;
  control.sleeps = 0;
  sqlite3_vfs& v = control.vfs;
  v = sqlite3_vfs{};
  v.iVersion = 2;
  // Room for the header plus the real object: with a 16-byte header and a real size of 120, SQLite
  // allocates 136 bytes per file.
  v.szOsFile = static_cast<int>(sizeof(FaultFile)) + control.real->szOsFile;
  v.mxPathname = control.real->mxPathname;
  v.zName = "tendrils-fault";
  v.xOpen = openFile;
  v.xDelete = deleteFile;
  v.xAccess = access;
  v.xFullPathname = fullPathname;
  v.xDlOpen = dlOpen;
  v.xDlError = dlError;
  v.xDlSym = dlSym;
  v.xDlClose = dlClose;
  v.xRandomness = randomness;
  v.xSleep = sleep;
  v.xCurrentTime = currentTime;
  v.xGetLastError = lastError;
  v.xCurrentTimeInt64 = currentTimeInt64;
  sqlite3_vfs_register(&v, 1);
}

// Connections that outlive this object still point at the static record; with the fault cleared
// their calls simply pass through.
FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&control.vfs);
  control.fault = Fault::None;
}

void FaultVfs::inject(Fault fault) { control.fault = fault; }
Fault FaultVfs::fault() const { return control.fault; }
int FaultVfs::refusedLocks() const { return control.refusedLocks; }
int FaultVfs::sleeps() const { return control.sleeps; }

}  // namespace engine::prefs_test
