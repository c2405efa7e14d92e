#pragma once

#include "db/connection.h"

namespace erpdb {

// Fills an empty database with the demonstration company group (see docs/erpdb.md): schema,
// configuration, users, companies, participants, a month of documents and its open assessment.
// Refuses a database that already holds companies.
void buildDemoDatabase(db::Connection &conn);

class Builder;
namespace detail {
// The demo rows of one area, called by buildDemoDatabase.
void addEfdBloco0Demo(db::Connection &conn);
// The review grids' demo rows (demo_revisao.cpp).
void demoRevisaoNotas(Builder &b, long creditoPresumido);
void addEfdBlocosGHDemo(db::Connection &conn);
void addEfdInventarioDemo(db::Connection &conn);
} // namespace detail

} // namespace erpdb
