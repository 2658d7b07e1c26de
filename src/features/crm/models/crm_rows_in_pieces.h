#pragma once

#include "core/json/json_read.h"

#include <algorithm>
#include <future>
#include <vector>

namespace oravela {

// `read` of every record, in order. A list shows no row before every height is known, and each record costs a
// few object lookups: thousands are read in pieces, those after the first on threads of their own, each piece
// into its own rows. `read` must only read the record it is given.
template <typename Row, typename Read> std::vector<Row> crmReadRowsInPieces(const JsonList& records, Read read)
{
    constexpr qsizetype perPiece = 1000;
    constexpr qsizetype mostPieces = 4;
    std::vector<Row> rows(size_t(records.size()));
    const auto readPiece = [&records, &rows, &read](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            rows[size_t(i)] = read(records.at(i));
    };
    const qsizetype pieces = std::clamp(records.size() / perPiece, qsizetype(1), mostPieces);
    const qsizetype step = (records.size() + pieces - 1) / pieces;
    std::vector<std::future<void>> others;
    for (qsizetype from = step; from < records.size(); from += step)
        others.push_back(std::async(std::launch::async, readPiece, from, std::min(records.size(), from + step)));
    readPiece(0, std::min(records.size(), step));
    for (std::future<void>& piece : others)
        piece.get();
    return rows;
}

} // namespace oravela
