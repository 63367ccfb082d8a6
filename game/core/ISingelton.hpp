#pragma once
// ISingelton: what every scene singleton exposes besides its instance slot (the name keeps the framework's
// spelling, which scene files and callers already use).

class ISingelton {  // NOLINT(readability-identifier-naming)
 public:
  virtual ~ISingelton() = default;

  // Whether a lookup that finds this instance in the scene says so in the log.
  virtual bool IsSingletonLogsEnabled() const = 0;
  virtual void setIsSingletonLogsEnabled(bool enabled) = 0;
};
