#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela::dev {

// The few answers of the demo that outlast a restart of the service (a survey a user answered or put off):
// one JSON object in a file of the service's own state folder, read once and written at every change. Without
// a file (the tests' services) they last as long as the service.
class KeptAnswers
{
public:
    // Reads what the file holds; a missing or unreadable file starts empty.
    void useFile(const QString& path);

    QJsonObject object(const QString& key) const { return m_kept.value(key).toObject(); }
    void setObject(const QString& key, const QJsonObject& value);

private:
    QString m_path;
    QJsonObject m_kept;
};

} // namespace oravela::dev
