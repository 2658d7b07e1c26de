#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace oravela {

class BusyButtonIcon;

// The builder's panel: what happens and "Abrir no navegador", which asks the service for a one-use hand-off
// code each time it is pressed and opens the web builder with it. The session's token never goes into the
// address: it would stay in the browser's history.
class LpBuilderView : public QWidget
{
    Q_OBJECT

public:
    LpBuilderView(QString pageId, QString tenantId, QWidget* parent = nullptr);

    void open();
    bool isAsking() const { return m_asking; }

private:
    void openWithCode(const QString& code);
    void setAsking(bool asking);

    QString m_pageId;
    QString m_tenantId;
    QPushButton* m_open = nullptr;
    BusyButtonIcon* m_busy = nullptr;
    bool m_asking = false;
};

} // namespace oravela
