#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/debouncer.h"

#include <QObject>

namespace oravela {

// The first matches of one search and how many the service found.
struct PatientMatches
{
    JsonList patients;
    qint64 total = 0;
};

// The typing-driven search of the patient pickers: waits for a pause in the typing, asks the service for
// active patients matching the trimmed text and keeps the first matches. Only the answer to the newest
// text is taken, so a slow reply to an earlier text cannot replace what the user is looking at.
class PatientSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int minimumLength = 2;
    static constexpr int pauseMs = 350;
    static constexpr int resultCap = 100;

    explicit PatientSearch(QObject* parent = nullptr);

    // The box's text changed.
    void setText(const QString& text);
    const QString& query() const { return m_query; }
    bool isSearching() const { return m_query.size() >= minimumLength; }
    bool isLoading() const { return m_matches.isLoading(); }
    bool hasError() const { return m_matches.status() == LoadStatus::failed; }
    // The first matches of the last answer taken, and how many the service found; none after a failure.
    const JsonList& results() const;
    qint64 total() const;

    // The patients offered before anything is typed: the recent ones, else the latest registered; and the
    // caption over them.
    static JsonList suggestions();
    static QString suggestionsCaption();

Q_SIGNALS:
    void changed();

private:
    void run();

    Debouncer m_pause { std::chrono::milliseconds(pauseMs) };
    QString m_query;
    LoadState<PatientMatches> m_matches;
};

} // namespace oravela
