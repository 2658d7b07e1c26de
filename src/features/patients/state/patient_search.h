#pragma once

#include "core/json/json_read.h"

#include <QObject>
#include <QTimer>

namespace oravela {

// The typing-driven search of the patient pickers: waits for a pause in the typing, asks the service for
// active patients matching the trimmed text and keeps the first matches. Only an answer for the text the
// user has now is taken, and never one older than the answer already shown, so a slow reply to an
// earlier text cannot replace what the user is looking at.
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
    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error; }
    // The first matches of the last answer taken, and how many the service found.
    const JsonList& results() const { return m_results; }
    qint64 total() const { return m_total; }

    // The patients offered before anything is typed: the recent ones, else the latest registered; and the
    // caption over them.
    static JsonList suggestions();
    static QString suggestionsCaption();

Q_SIGNALS:
    void changed();

private:
    void run();
    void take(int sequence, const QString& query, JsonList patients);
    void fail(int sequence, const QString& query);

    QTimer m_pause;
    QString m_query;
    bool m_loading = false;
    bool m_error = false;
    JsonList m_results;
    qint64 m_total = 0;
    int m_sent = 0;
    int m_taken = 0;
};

} // namespace oravela
