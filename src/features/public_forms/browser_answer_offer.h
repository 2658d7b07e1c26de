#pragma once

#include <QString>
#include <QWidget>

namespace oravela {

// What a public form shows where its captcha would stand: the desktop cannot draw the challenge, so the
// form is answered in the browser, at `link`, behind the button "Abrir no navegador".
class BrowserAnswerOffer : public QWidget
{
    Q_OBJECT

public:
    BrowserAnswerOffer(QString link, QWidget* parent = nullptr);

    const QString& link() const { return m_link; }

private:
    void open();

    QString m_link;
};

} // namespace oravela
