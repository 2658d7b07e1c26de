#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace oravela {

// "/lp/:slug": the service serves the landing page itself, so this page opens it in the browser once it
// has drawn, and shows the address with "Abrir no navegador" for when that did not happen.
class PublicLandingPageScreen : public QWidget
{
    Q_OBJECT

public:
    PublicLandingPageScreen(QString slug, QWidget* parent = nullptr);

    QString address() const;
    void redirect();

private:
    QString m_slug;
    QLabel* m_failure = nullptr;
};

} // namespace oravela
