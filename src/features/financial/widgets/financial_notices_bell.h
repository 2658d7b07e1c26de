#pragma once

#include "core/widgets/buttons/app_icon_button.h"

namespace oravela {

// The kit's round bell button with the overdue count in a red pill over the bell's top right; no pill for 0.
class FinancialNoticesBell : public AppIconButton
{
    Q_OBJECT

public:
    explicit FinancialNoticesBell(QWidget* parent = nullptr);

    void setCount(qint64 count);
    qint64 count() const { return m_count; }
    // What the pill reads: "99+" past 99, empty when none.
    QString countText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_count = 0;
};

} // namespace oravela
