#pragma once

#include <QByteArray>
#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QVariantAnimation;

namespace oravela {

class ElidedLabel;

// Header bar of the pages patients and kiosks see without signing in, painted in the clinic's colour with
// text that stays readable on it.
class ClinicBrandBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb defaultColor = 0xFF0F3B50;

    struct Content
    {
        QString title;
        QString subtitle = {};
        std::optional<QColor> brandColor = {};
        // Image bytes; bytes that are not an image leave the logo box empty.
        std::optional<QByteArray> logo = {};
    };

    explicit ClinicBrandBar(const Content& content, QWidget* parent = nullptr);

    void setBrandColor(const std::optional<QColor>& color);
    // The control at the row's end (ownership taken).
    void setTrailing(QWidget* trailing);

    QColor color() const { return m_target; }
    QColor foreground() const;
    // The bytes of a "data:" address (base64 or percent-encoded); nothing for any other text.
    static std::optional<QByteArray> decodeLogo(const std::optional<QString>& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyForeground();

    QColor m_shown;
    QColor m_target;
    QVariantAnimation* m_fade;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle = nullptr;
};

} // namespace oravela
