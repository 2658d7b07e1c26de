#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

class BusyButtonIcon;

// "Copiar link de confirmação" (a link icon, a spinner while the link is fetched), and under it why the link could not
// be had or, when the clipboard refused it, the link to select by hand.
class ConfirmationLinkControls final : public QWidget
{
    Q_OBJECT

public:
    explicit ConfirmationLinkControls(QWidget* parent = nullptr);

    void showState(bool copying, const std::optional<QString>& address, const std::optional<QString>& error);

signals:
    void copyRequested();

private:
    QPushButton* m_button = nullptr;
    BusyButtonIcon* m_busy = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_address = nullptr;
};

} // namespace oravela
