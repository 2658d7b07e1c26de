#pragma once

#include <QAbstractButton>

namespace oravela {

// The top bar's way into the search palette: a field-like button with "Buscar" and the "Ctrl K" key cap,
// or only the magnifier when compact (windows below 1280).
class GlobalSearchBarButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int fullWidth = 210;

    explicit GlobalSearchBarButton(QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_compact = false;
};

} // namespace oravela
