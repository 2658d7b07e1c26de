#pragma once

#include <QFrame>

class QLabel;

namespace oravela {

// The error box of the auth pages: an error icon at the top of the first line and the message wrapped
// over as many lines as it needs. Pages keep it hidden until there is an error, so its contents are made
// with the first message.
class AuthErrorBanner : public QFrame
{
    Q_OBJECT

public:
    explicit AuthErrorBanner(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildContents();

    QLabel* m_text = nullptr;
};

} // namespace oravela
