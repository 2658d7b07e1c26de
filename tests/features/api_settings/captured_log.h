#pragma once

#include <QStringList>
#include <QtGlobal>

namespace oravela::tests {

// Every message of every kind while it lives, to show a secret never reaches the log.
class CapturedLog
{
public:
    CapturedLog()
    {
        texts().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { texts().append(text); });
    }
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(CapturedLog)

    static QStringList& texts()
    {
        static QStringList kept;
        return kept;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace oravela::tests
