#pragma once

#include <QUrl>
#include <QWidget>

namespace oravela {

// The issuing clinic's logo, fitted in a rounded square; the product's mark when the clinic has none,
// when its address is neither https nor the service's own, or when it cannot be loaded.
class ClinicLogoMark : public QWidget
{
    Q_OBJECT

public:
    ClinicLogoMark(const QString& address, int size, QWidget* parent = nullptr);

    bool showsLogo() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage currentImage() const;
    void refresh();

    QUrl m_url;
    QWidget* m_mark;
};

} // namespace oravela
