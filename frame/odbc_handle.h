// Owners of ODBC handles: each frees its handle when it goes out of scope,
// unless the handle was released to a longer-lived owner.
#pragma once

#include <sql.h>
#include <sqlext.h>

template <SQLSMALLINT Type>
class OdbcHandle {
 public:
  OdbcHandle() = default;
  ~OdbcHandle() { reset(); }
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;

  // Allocates a new handle under |parent| (SQL_NULL_HANDLE for an
  // environment); false when none could be had.
  bool Allocate(SQLHANDLE parent) {
    reset();
    SQLHANDLE h = SQL_NULL_HANDLE;
    if (SQLAllocHandle(Type, parent, &h) != SQL_SUCCESS) return false;
    h_ = h;
    return true;
  }
  SQLHANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != SQL_NULL_HANDLE; }
  // Hands the handle over; the owner forgets it.
  SQLHANDLE release() {
    SQLHANDLE h = h_;
    h_ = SQL_NULL_HANDLE;
    return h;
  }
  void reset() {
    if (h_ == SQL_NULL_HANDLE) return;
    if (Type == SQL_HANDLE_DBC && connected_) SQLDisconnect(h_);
    SQLFreeHandle(Type, h_);
    h_ = SQL_NULL_HANDLE;
    connected_ = false;
  }
  // Connection handles: disconnect before the handle is freed.
  void set_connected(bool c) { connected_ = c; }

 private:
  SQLHANDLE h_ = SQL_NULL_HANDLE;
  bool connected_ = false;
};

using EnvHandle = OdbcHandle<SQL_HANDLE_ENV>;
using DbcHandle = OdbcHandle<SQL_HANDLE_DBC>;
using StmtHandle = OdbcHandle<SQL_HANDLE_STMT>;
