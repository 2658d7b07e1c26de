/*
 * Keeps one JSON object in memory and, once useFile() has named a file, rewrites all of it
 * whenever a key is set.
 */
#include "kept_answers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace oravela::dev {

void KeptAnswers::useFile(const QString& path)
{
    m_path = path;
    m_kept = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_kept = QJsonDocument::fromJson(file.readAll()).object();
}

void KeptAnswers::setObject(const QString& key, const QJsonObject& value)
{
    m_kept.insert(key, value);
    if (m_path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // QSaveFile replaces the old file only at commit(), so a failed write leaves it as it was; the
    // new value still lasts in memory.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_kept).toJson()) < 0 || !file.commit())
        QTextStream(stderr) << "cannot keep the demo's answers in " << m_path << "\n";
}

} // namespace oravela::dev
