#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace oravela::grabs {

// Takes every address the program hands to the desktop while it is installed, so that clicking through the
// pages starts no browser, mail program or file viewer on the machine.
class SwallowedLinks : public QObject
{
    Q_OBJECT

public:
    explicit SwallowedLinks(QObject* parent = nullptr);
    ~SwallowedLinks() override;

    const QList<QUrl>& taken() const { return m_taken; }

public Q_SLOTS:
    void take(const QUrl& url);

private:
    QList<QUrl> m_taken;
};

} // namespace oravela::grabs
