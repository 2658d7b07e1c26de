#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

// The prescription composer's outside e-prescription mode: the service opens a prescribing page of the
// outside service for the patient, which opens in the system browser (only an address the service-link
// check accepts). "Concluí a prescrição" tells the composer the prescription was issued there.
class MemedEmbedPanel : public QWidget
{
    Q_OBJECT

public:
    // Below this height the page is offered full screen instead (and opens by itself once, when allowed).
    static constexpr int roomyFrom = 580;
    static inline const QString fullScreenKey = QStringLiteral("memedFullScreen");

    MemedEmbedPanel(QString patientId, bool openAtOnce, std::function<void()> issued, QWidget* parent = nullptr);

    const std::optional<QString>& address() const { return m_address; }
    const std::optional<QString>& message() const { return m_message; }
    // Opens the page in the system browser; false (and said) when nothing opened it.
    bool openInBrowser();
    QCoro::Task<> start();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildView(QWidget* parent);
    void refresh();
    QCoro::Task<> openFullScreen();

    QString m_patientId;
    std::function<void()> m_issued;
    bool m_autoOpened = false;
    std::optional<QString> m_address;
    std::optional<QString> m_message;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_messageLabel = nullptr;
};

} // namespace oravela
