#pragma once

#include <QJsonObject>
#include <QWidget>

class QPushButton;

namespace oravela {

// One incoming request to sign: who asked, for what and with which note, and "Ver documento",
// "Recusar" and "Assinar"; all three off while its decision is on its way. `compact` is the window's state: the
// card cannot tell it before it is placed.
class SignatureRequestCard : public QWidget
{
    Q_OBJECT

public:
    SignatureRequestCard(const QJsonObject& request, bool busy, bool compact, QWidget* parent = nullptr);

    const QJsonObject& request() const { return m_request; }

Q_SIGNALS:
    void viewRequested(const QJsonObject& request);
    void approveRequested(const QJsonObject& request);
    void denyRequested(const QJsonObject& request);

private:
    QWidget* buildButtons(bool busy, bool compact);

    QJsonObject m_request;
};

} // namespace oravela
