#pragma once

#include <QByteArray>
#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QVariantAnimation;

namespace oravela {

class ElidedLabel;

// The header of the public pages (forms, self-registration, the time-clock kiosk): the clinic's logo,
// a title and a subtitle on the clinic's brand colour, in the readable text colour of that fill.
class ClinicBrandBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb defaultColor = 0xFF0F3B50;

    struct Content
    {
        QString title;
        QString subtitle;
        std::optional<QColor> brandColor;
        // Image bytes; bytes that are not an image leave the logo box empty.
        std::optional<QByteArray> logo;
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
