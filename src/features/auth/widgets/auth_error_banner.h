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
    // Shows a message, or hides the banner for none; once a message has shown, the banner keeps its space
    // while hidden, so that what lies under it stays under the pointer when it goes.
    void showKeepingSpace(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildContents();
    void applyTextColour();

    QLabel* m_text = nullptr;
};

} // namespace oravela
