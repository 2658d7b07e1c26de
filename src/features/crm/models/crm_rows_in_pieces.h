#pragma once

#include "core/async/runs_on_threads.h"
#include "core/json/json_read.h"

#include <vector>

namespace oravela {

// `read` of every record, in order. A list shows no row before every height is known, and each record costs a
// few object lookups: thousands are read on a few threads, each run into its own rows. `read` must only read
// the record it is given.
template <typename Row, typename Read> std::vector<Row> crmReadRowsInPieces(const JsonList& records, Read read)
{
    std::vector<Row> rows(size_t(records.size()));
    runOnThreads(records.size(), [&records, &rows, &read](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            rows[size_t(i)] = read(records.at(i));
    });
    return rows;
}

} // namespace oravela
