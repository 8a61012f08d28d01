// The "sqlite3" module: the common subset of the usual Lua binding over
// libsqlite3.
//   sqlite3.open(path) / sqlite3.open_memory() -> db | nil, message, code
//   db:exec(sql [, fn [, udata]])  -> code; fn(udata, ncols, values, names)
//                                     per row, a non-zero return aborts
//   db:prepare(sql)                -> stmt | nil, message, code
//   db:rows(sql) / nrows / urows   -> iterators over arrays, named rows,
//                                     unpacked values
//   db:close(), db:isopen(), db:errcode(), db:errmsg(),
//   db:last_insert_rowid(), db:changes()
//   stmt:step() -> sqlite3.ROW / sqlite3.DONE / an error code;
//   stmt:get_value(i) (from 0), get_values(), get_named_values(),
//   get_names(), columns(), bind(i, v), bind_values(...), reset(),
//   finalize(), rows(), nrows(), urows()
// Integers come back as the host's exact 64-bit integers (numbers up to
// 2^53, boxed beyond); nil is NULL, booleans are 1 and 0.
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "lua/modules/LuaCModules.h"
#include "luabind/Stack.h"

namespace {

constexpr const char* kDbType = "cobalt.sqlite3.db";
constexpr const char* kStmtType = "cobalt.sqlite3.stmt";

struct Db {
  sqlite3* handle = nullptr;
};
struct Stmt {
  sqlite3_stmt* handle = nullptr;
  Db* db = nullptr;
};

Db* CheckDb(lua_State* L, int index, bool open = true) {
  auto* db = static_cast<Db*>(luaL_checkudata(L, index, kDbType));
  if (open && !db->handle) luaL_argerror(L, index, "attempt to use a closed sqlite database");
  return db;
}

Stmt* CheckStmt(lua_State* L, int index) {
  auto* st = static_cast<Stmt*>(luaL_checkudata(L, index, kStmtType));
  if (!st->handle) luaL_argerror(L, index, "attempt to use a finalized statement");
  return st;
}

// Our integer policy: exact 64-bit values. Pushing may call a Lua helper and
// throw; catch here so no C++ exception crosses the Lua frames.
void PushInteger(lua_State* L, sqlite3_int64 v) {
  bool failed = false;
  try {
    cobalt::lua::Push(L, static_cast<int64_t>(v));
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) luaL_error(L, "cannot push a 64-bit integer");
}

void PushColumn(lua_State* L, sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
      PushInteger(L, sqlite3_column_int64(st, col));
      break;
    case SQLITE_FLOAT:
      lua_pushnumber(L, sqlite3_column_double(st, col));
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      lua_pushlstring(L, static_cast<const char*>(sqlite3_column_blob(st, col)),
                      static_cast<size_t>(sqlite3_column_bytes(st, col)));
      break;
    default:
      lua_pushnil(L);
      break;
  }
}

int BindOne(lua_State* L, sqlite3_stmt* st, int param, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return sqlite3_bind_null(st, param);
    case LUA_TBOOLEAN:
      return sqlite3_bind_int(st, param, lua_toboolean(L, index));
    case LUA_TNUMBER: {
      const lua_Number n = lua_tonumber(L, index);
      const auto i = static_cast<sqlite3_int64>(n);
      if (static_cast<lua_Number>(i) == n) return sqlite3_bind_int64(st, param, i);
      return sqlite3_bind_double(st, param, n);
    }
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, index, &len);
      return sqlite3_bind_text(st, param, s, static_cast<int>(len), SQLITE_TRANSIENT);
    }
    case cobalt::lua::kTypeCData: {
      int64_t v = 0;
      bool ok = true;
      try {
        v = cobalt::lua::Get<int64_t>(L, index);
      } catch (const std::exception&) {
        ok = false;
      }
      if (!ok) luaL_argerror(L, index, "unsupported value");
      return sqlite3_bind_int64(st, param, v);
    }
    default:
      return luaL_argerror(L, index, "unsupported value");
  }
}

int PushError(lua_State* L, sqlite3* db, int code) {
  lua_pushnil(L);
  lua_pushstring(L, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  lua_pushnumber(L, code);
  return 3;
}

int OpenPath(lua_State* L, const char* path) {
  auto* db = static_cast<Db*>(lua_newuserdata(L, sizeof(Db)));
  db->handle = nullptr;
  luaL_getmetatable(L, kDbType);
  lua_setmetatable(L, -2);
  const int rc = sqlite3_open(path, &db->handle);
  if (rc != SQLITE_OK) {
    int n = PushError(L, db->handle, rc);
    sqlite3_close(db->handle);
    db->handle = nullptr;
    return n;
  }
  return 1;
}

int Open(lua_State* L) { return OpenPath(L, luaL_checkstring(L, 1)); }
int OpenMemory(lua_State* L) { return OpenPath(L, ":memory:"); }

int DbClose(lua_State* L) {
  Db* db = CheckDb(L, 1, false);
  int rc = SQLITE_OK;
  if (db->handle) {
    rc = sqlite3_close_v2(db->handle);
    db->handle = nullptr;
  }
  lua_pushnumber(L, rc);
  return 1;
}

int DbIsOpen(lua_State* L) {
  lua_pushboolean(L, CheckDb(L, 1, false)->handle != nullptr);
  return 1;
}
int DbErrcode(lua_State* L) {
  lua_pushnumber(L, sqlite3_errcode(CheckDb(L, 1)->handle));
  return 1;
}
int DbErrmsg(lua_State* L) {
  lua_pushstring(L, sqlite3_errmsg(CheckDb(L, 1)->handle));
  return 1;
}
int DbLastInsertRowid(lua_State* L) {
  PushInteger(L, sqlite3_last_insert_rowid(CheckDb(L, 1)->handle));
  return 1;
}
int DbChanges(lua_State* L) {
  lua_pushnumber(L, sqlite3_changes(CheckDb(L, 1)->handle));
  return 1;
}

int StmtNew(lua_State* L, Db* db, int dbIndex, const char* sql) {
  auto* st = static_cast<Stmt*>(lua_newuserdata(L, sizeof(Stmt)));
  st->handle = nullptr;
  st->db = db;
  luaL_getmetatable(L, kStmtType);
  lua_setmetatable(L, -2);
  // The statement keeps its database alive.
  lua_newtable(L);
  lua_pushvalue(L, dbIndex);
  lua_setfield(L, -2, "db");
  lua_setfenv(L, -2);
  const int rc = sqlite3_prepare_v2(db->handle, sql, -1, &st->handle, nullptr);
  if (rc != SQLITE_OK) {
    lua_pop(L, 1);
    return PushError(L, db->handle, rc);
  }
  return 1;
}

int DbPrepare(lua_State* L) {
  Db* db = CheckDb(L, 1);
  return StmtNew(L, db, 1, luaL_checkstring(L, 2));
}

struct ExecContext {
  lua_State* L;
  int fn;
  int udata;
};

int ExecRow(void* data, int ncols, char** values, char** names) {
  auto* ctx = static_cast<ExecContext*>(data);
  lua_State* L = ctx->L;
  lua_pushvalue(L, ctx->fn);
  lua_pushvalue(L, ctx->udata);
  lua_pushnumber(L, ncols);
  lua_createtable(L, ncols, 0);
  lua_createtable(L, ncols, 0);
  for (int i = 0; i < ncols; ++i) {
    if (values[i]) {
      lua_pushstring(L, values[i]);
    } else {
      lua_pushnil(L);
    }
    lua_rawseti(L, -3, i + 1);
    lua_pushstring(L, names[i]);
    lua_rawseti(L, -2, i + 1);
  }
  lua_call(L, 4, 1);
  const int abort = lua_isnumber(L, -1) ? static_cast<int>(lua_tonumber(L, -1)) : 0;
  lua_pop(L, 1);
  return abort;
}

int DbExec(lua_State* L) {
  Db* db = CheckDb(L, 1);
  const char* sql = luaL_checkstring(L, 2);
  int rc;
  if (lua_isnoneornil(L, 3)) {
    rc = sqlite3_exec(db->handle, sql, nullptr, nullptr, nullptr);
  } else {
    luaL_checktype(L, 3, LUA_TFUNCTION);
    lua_settop(L, 4);
    ExecContext ctx{L, 3, 4};
    rc = sqlite3_exec(db->handle, sql, &ExecRow, &ctx, nullptr);
  }
  lua_pushnumber(L, rc);
  return 1;
}

int StmtStep(lua_State* L) {
  lua_pushnumber(L, sqlite3_step(CheckStmt(L, 1)->handle));
  return 1;
}
int StmtReset(lua_State* L) {
  lua_pushnumber(L, sqlite3_reset(CheckStmt(L, 1)->handle));
  return 1;
}
int StmtFinalize(lua_State* L) {
  auto* st = static_cast<Stmt*>(luaL_checkudata(L, 1, kStmtType));
  int rc = SQLITE_OK;
  if (st->handle) {
    rc = sqlite3_finalize(st->handle);
    st->handle = nullptr;
  }
  lua_pushnumber(L, rc);
  return 1;
}
int StmtColumns(lua_State* L) {
  lua_pushnumber(L, sqlite3_column_count(CheckStmt(L, 1)->handle));
  return 1;
}
int StmtGetValue(lua_State* L) {
  Stmt* st = CheckStmt(L, 1);
  const int col = static_cast<int>(luaL_checknumber(L, 2));
  luaL_argcheck(L, col >= 0 && col < sqlite3_column_count(st->handle), 2, "index out of range");
  PushColumn(L, st->handle, col);
  return 1;
}

void PushValues(lua_State* L, sqlite3_stmt* st) {
  const int n = sqlite3_column_count(st);
  lua_createtable(L, n, 0);
  for (int i = 0; i < n; ++i) {
    PushColumn(L, st, i);
    lua_rawseti(L, -2, i + 1);
  }
}
void PushNamedValues(lua_State* L, sqlite3_stmt* st) {
  const int n = sqlite3_column_count(st);
  lua_createtable(L, 0, n);
  for (int i = 0; i < n; ++i) {
    lua_pushstring(L, sqlite3_column_name(st, i));
    PushColumn(L, st, i);
    lua_rawset(L, -3);
  }
}

int StmtGetValues(lua_State* L) {
  PushValues(L, CheckStmt(L, 1)->handle);
  return 1;
}
int StmtGetNamedValues(lua_State* L) {
  PushNamedValues(L, CheckStmt(L, 1)->handle);
  return 1;
}
int StmtGetNames(lua_State* L) {
  sqlite3_stmt* st = CheckStmt(L, 1)->handle;
  const int n = sqlite3_column_count(st);
  lua_createtable(L, n, 0);
  for (int i = 0; i < n; ++i) {
    lua_pushstring(L, sqlite3_column_name(st, i));
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}
int StmtBind(lua_State* L) {
  Stmt* st = CheckStmt(L, 1);
  const int param = static_cast<int>(luaL_checknumber(L, 2));
  lua_pushnumber(L, BindOne(L, st->handle, param, 3));
  return 1;
}
int StmtBindValues(lua_State* L) {
  Stmt* st = CheckStmt(L, 1);
  const int n = lua_gettop(L) - 1;
  if (n != sqlite3_bind_parameter_count(st->handle)) luaL_error(L, "incorrect number of parameters to bind");
  for (int i = 1; i <= n; ++i) {
    const int rc = BindOne(L, st->handle, i, i + 1);
    if (rc != SQLITE_OK) {
      lua_pushnumber(L, rc);
      return 1;
    }
  }
  lua_pushnumber(L, SQLITE_OK);
  return 1;
}

// Row iterators: upvalue 1 is the statement; 2 is true when the statement
// was made by the iterator and is finalised at its end.
enum class RowKind { Array, Named, Unpacked };

template <RowKind Kind>
int RowIterator(lua_State* L) {
  auto* st = static_cast<Stmt*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (!st->handle) return 0;
  const int rc = sqlite3_step(st->handle);
  if (rc == SQLITE_ROW) {
    if constexpr (Kind == RowKind::Array) {
      PushValues(L, st->handle);
      return 1;
    } else if constexpr (Kind == RowKind::Named) {
      PushNamedValues(L, st->handle);
      return 1;
    } else {
      const int n = sqlite3_column_count(st->handle);
      luaL_checkstack(L, n, "too many columns");
      for (int i = 0; i < n; ++i) PushColumn(L, st->handle, i);
      return n;
    }
  }
  if (lua_toboolean(L, lua_upvalueindex(2))) {
    sqlite3_finalize(st->handle);
    st->handle = nullptr;
  } else {
    sqlite3_reset(st->handle);
  }
  if (rc != SQLITE_DONE) luaL_error(L, "sqlite step failed: %s", sqlite3_errstr(rc));
  return 0;
}

template <RowKind Kind>
int StmtRows(lua_State* L) {
  CheckStmt(L, 1);
  lua_pushvalue(L, 1);
  lua_pushboolean(L, 0);
  lua_pushcclosure(L, &RowIterator<Kind>, 2);
  return 1;
}

template <RowKind Kind>
int DbRows(lua_State* L) {
  Db* db = CheckDb(L, 1);
  const char* sql = luaL_checkstring(L, 2);
  if (StmtNew(L, db, 1, sql) != 1) return luaL_error(L, "%s", sqlite3_errmsg(db->handle));
  lua_pushboolean(L, 1);
  lua_pushcclosure(L, &RowIterator<Kind>, 2);
  return 1;
}

int DbGc(lua_State* L) {
  auto* db = static_cast<Db*>(lua_touserdata(L, 1));
  if (db->handle) sqlite3_close_v2(db->handle);
  db->handle = nullptr;
  return 0;
}
int StmtGc(lua_State* L) {
  auto* st = static_cast<Stmt*>(lua_touserdata(L, 1));
  if (st->handle) sqlite3_finalize(st->handle);
  st->handle = nullptr;
  return 0;
}

const luaL_Reg kDbMethods[] = {{"close", DbClose},
                               {"isopen", DbIsOpen},
                               {"errcode", DbErrcode},
                               {"error_code", DbErrcode},
                               {"errmsg", DbErrmsg},
                               {"error_message", DbErrmsg},
                               {"last_insert_rowid", DbLastInsertRowid},
                               {"changes", DbChanges},
                               {"exec", DbExec},
                               {"execute", DbExec},
                               {"prepare", DbPrepare},
                               {"rows", DbRows<RowKind::Array>},
                               {"nrows", DbRows<RowKind::Named>},
                               {"urows", DbRows<RowKind::Unpacked>},
                               {nullptr, nullptr}};

const luaL_Reg kStmtMethods[] = {{"step", StmtStep},
                                 {"reset", StmtReset},
                                 {"finalize", StmtFinalize},
                                 {"columns", StmtColumns},
                                 {"get_value", StmtGetValue},
                                 {"get_values", StmtGetValues},
                                 {"get_named_values", StmtGetNamedValues},
                                 {"get_names", StmtGetNames},
                                 {"bind", StmtBind},
                                 {"bind_values", StmtBindValues},
                                 {"rows", StmtRows<RowKind::Array>},
                                 {"nrows", StmtRows<RowKind::Named>},
                                 {"urows", StmtRows<RowKind::Unpacked>},
                                 {nullptr, nullptr}};

const luaL_Reg kFunctions[] = {{"open", Open}, {"open_memory", OpenMemory}, {nullptr, nullptr}};

void NewType(lua_State* L, const char* name, const luaL_Reg* methods, lua_CFunction gc) {
  luaL_newmetatable(L, name);
  lua_newtable(L);
  luaL_register(L, nullptr, methods);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, gc);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}

struct Constant {
  const char* name;
  int value;
};
const Constant kConstants[] = {{"OK", SQLITE_OK},         {"ERROR", SQLITE_ERROR},   {"INTERNAL", SQLITE_INTERNAL},
                               {"PERM", SQLITE_PERM},     {"ABORT", SQLITE_ABORT},   {"BUSY", SQLITE_BUSY},
                               {"LOCKED", SQLITE_LOCKED}, {"NOMEM", SQLITE_NOMEM},   {"READONLY", SQLITE_READONLY},
                               {"IOERR", SQLITE_IOERR},   {"CORRUPT", SQLITE_CORRUPT}, {"NOTFOUND", SQLITE_NOTFOUND},
                               {"FULL", SQLITE_FULL},     {"CANTOPEN", SQLITE_CANTOPEN}, {"CONSTRAINT", SQLITE_CONSTRAINT},
                               {"MISMATCH", SQLITE_MISMATCH}, {"MISUSE", SQLITE_MISUSE}, {"RANGE", SQLITE_RANGE},
                               {"NOTADB", SQLITE_NOTADB}, {"ROW", SQLITE_ROW},       {"DONE", SQLITE_DONE}};

}  // namespace

extern "C" int luaopen_lsqlite3(lua_State* L) {
  NewType(L, kDbType, kDbMethods, DbGc);
  NewType(L, kStmtType, kStmtMethods, StmtGc);
  lua_newtable(L);
  luaL_register(L, nullptr, kFunctions);
  for (const auto& c : kConstants) {
    lua_pushnumber(L, c.value);
    lua_setfield(L, -2, c.name);
  }
  return 1;
}
