/*
 * Runs one compiled SQLite statement, over and over if need be. Values go in through the Bind
 * overloads, Next steps to a row and keeps the result code in lastStep_, and the column readers
 * look at that row. Finish turns the kept code into success or failure and readies the statement
 * for its next use; Run does both for callers that want no rows.
 */
#include "engine/platform/SqlStatement.h"

#include <sqlite3.h>

namespace engine {

void SqlStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
  sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_.get(), index, value);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, int value) {
  sqlite3_bind_int(statement_.get(), index, value);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
  sqlite3_bind_double(statement_.get(), index, value);
  return *this;
}

// On an empty statement sqlite3_step reports misuse, which ends the loop and makes this return
// false.
bool SqlStatement::Run() {
  while (Next()) {
  }
  return Finish();
}

bool SqlStatement::Next() {
  lastStep_ = sqlite3_step(statement_.get());
  return lastStep_ == SQLITE_ROW;
}

bool SqlStatement::Finish() {
  // Stopping before the last row is no failure.
  const bool ended = lastStep_ == SQLITE_DONE || lastStep_ == SQLITE_ROW || lastStep_ == SQLITE_OK;
  // Reset repeats the last step's error, so its own result adds nothing to `ended`.
  sqlite3_reset(statement_.get());
  // The bound texts belong to the caller; drop the pointers once the statement is done.
  sqlite3_clear_bindings(statement_.get());
  // Zero is SQLITE_OK: a Finish with no step before it counts as success.
  lastStep_ = 0;
  return ended;
}

SqlStatement::ColumnType SqlStatement::TypeOf(int column) const {
  switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_INTEGER:
      return ColumnType::Integer;
    case SQLITE_FLOAT:
      return ColumnType::Real;
    case SQLITE_BLOB:
      return ColumnType::Blob;
    case SQLITE_NULL:
      return ColumnType::Null;
    default:
      return ColumnType::Text;
  }
}

std::int64_t SqlStatement::Int64(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

double SqlStatement::Real(int column) const {
  return sqlite3_column_double(statement_.get(), column);
}

std::string SqlStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  if (text == nullptr) return {};
  // The size is asked for after the text, since fetching the text may convert the value and change
  // its length in bytes.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

}  // namespace engine
