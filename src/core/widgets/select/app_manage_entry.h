#pragma once

#include "core/utils/app_select_option.h"

#include <QAbstractButton>

namespace oravela {

// The entry under a select's options that opens the screen managing the list ("Gerenciar categorias").
// When the user may not manage, it reads "Sem permissão para gerenciar" and does not react.
class AppManageEntry : public QAbstractButton
{
    Q_OBJECT

public:
    AppManageEntry(const AppSelectManage& manage, int iconSize, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The entry of a short popup menu: 48 px high with a 14 px text.
    void setMenuRowForm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_iconSize;
    int m_rowHeight = 0;
    bool m_hovered = false;
};

} // namespace oravela
