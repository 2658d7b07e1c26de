#pragma once

#include <QString>
#include <QWidget>

namespace oravela {

// The builder's panel: what happens and "Abrir no navegador", which opens the web builder with the
// session each time it is pressed. The address holds the token, so it is kept here and never shown.
class LpBuilderView : public QWidget
{
    Q_OBJECT

public:
    LpBuilderView(QString pageId, QString token, QString tenantId, QWidget* parent = nullptr);

    void open();

private:
    QString m_pageId;
    QString m_token;
    QString m_tenantId;
};

} // namespace oravela
