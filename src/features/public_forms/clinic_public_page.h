#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

class ClinicBrandBar;

// The frame of the pages visitors and patients open without signing in: the clinic's bar across the top
// (its name, colour and logo as the service sent them) and one view under it, swapped as the page moves from
// waiting to a message, the form or the thanks.
class ClinicPublicPage : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicPublicPage(QWidget* parent = nullptr);
    ~ClinicPublicPage() override;

    // The clinic's `name`, `brand_color` and "data:" `logo_url`.
    void takeClinic(const QJsonObject& clinic);
    const QString& clinicName() const { return m_clinicName; }
    const std::optional<QColor>& brandColor() const { return m_brandColor; }

    // Draws the bar again with these texts (`trailing` at its end, ownership taken).
    void showBrand(const QString& title, const QString& subtitle, QWidget* trailing = nullptr);
    // Puts `view` under the bar in place of the one before; a view with a maximum width stands in the middle.
    void showView(QWidget* view);
    QWidget* shownView() const { return m_view; }
    ClinicBrandBar* brandBar() const { return m_brand; }

    // The turning circle of a page still loading.
    static QWidget* waitingView(QWidget* parent);

private:
    QVBoxLayout* m_column;
    QVBoxLayout* m_content;
    ClinicBrandBar* m_brand = nullptr;
    QPointer<QWidget> m_view;
    QString m_clinicName;
    std::optional<QColor> m_brandColor;
    std::optional<QByteArray> m_logo;
};

} // namespace oravela
