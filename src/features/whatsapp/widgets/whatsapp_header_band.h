#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

namespace oravela {

class AppIconButton;
enum class AppIconKind;

// The 64 px WhatsApp-green band of the page's list and chat headers, with its row of parts.
class WhatsAppHeaderBand : public QFrame
{
    Q_OBJECT

public:
    explicit WhatsAppHeaderBand(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    // A compact white icon button of the band.
    AppIconButton* addIconButton(AppIconKind icon, const QString& tooltip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};

// A plain-text label for the band: white at `opacity`, `pixels` high; `extraStyle` is set with it, at once
// (a style sheet set twice styles the label twice), and comes last, so it overrides.
QLabel* whatsAppBandLabel(
    const QString& text, int pixels, double opacity, QWidget* parent, const QString& extraStyle = {});

} // namespace oravela
