#pragma once
// One prepared statement of an SqlDatabase. Values are always bound, never part of the SQL. Texts
// are bound without a copy: the caller's text must stay alive until Run() or Finish().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqlStatement {
 public:
  enum class ColumnType { Integer, Real, Text, Blob, Null };

  SqlStatement() = default;
  explicit operator bool() const { return statement_ != nullptr; }

  // Indices start at 1, as in the SQL (?1, ?2...).
  SqlStatement& Bind(int index, std::string_view text);
  SqlStatement& Bind(int index, std::int64_t value);
  SqlStatement& Bind(int index, int value);
  SqlStatement& Bind(int index, double value);

  // A statement that returns no rows: steps it to its end, then resets it and drops the bindings.
  // False when it failed.
  bool Run();
  // A query: true while there is a row to read with the column accessors; then Finish().
  bool Next();
  // Resets the statement and drops the bindings; true when no step failed.
  bool Finish();

  // Columns of the current row, from 0.
  ColumnType TypeOf(int column) const;
  std::int64_t Int64(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

 private:
  friend class SqlDatabase;
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  explicit SqlStatement(sqlite3_stmt* statement) : statement_(statement) {}

  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
  int lastStep_ = 0;
};

}  // namespace engine
