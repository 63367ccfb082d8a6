#pragma once
// A SQLite VFS that wraps the default one and fails on demand the way a troubled machine does: a full disk, an I/O
// error, a permission refused, a file locked by someone else. Installed as the default VFS for the life of the
// object, so the store under test uses it without knowing; only files whose path contains `match` are affected.
#include <sqlite3.h>

#include <string>

namespace engine::prefs_test {

enum class Fault {
  None,
  Full,        // writes, truncation and shared-memory growth fail with SQLITE_FULL (ENOSPC)
  IoError,     // reads and writes fail with SQLITE_IOERR
  Permission,  // opening fails with SQLITE_CANTOPEN (EACCES)
  Busy,        // taking a file lock above SHARED fails with SQLITE_BUSY (WAL writers lock shared memory instead:
               // hold a real second connection for those)
};

class FaultVfs {
 public:
  explicit FaultVfs(std::string match);
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void inject(Fault fault);
  Fault fault() const;
  // Lock attempts refused while Busy (to check that nothing waits on them).
  int refusedLocks() const;
  // Times SQLite slept waiting for a lock: a frame must never wait, so a flush must leave this unchanged.
  int sleeps() const;
};

}  // namespace engine::prefs_test
