#pragma once

#include <QStringList>
#include <QtGlobal>

namespace oravela::tests {

// Keeps the warnings Qt's message handler receives while it lives (one at a time), then restores the handler.
class CapturedWarnings
{
public:
    CapturedWarnings()
    {
        texts().clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                texts().append(text);
        });
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(CapturedWarnings)

    static QStringList& texts()
    {
        static QStringList kept;
        return kept;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace oravela::tests
