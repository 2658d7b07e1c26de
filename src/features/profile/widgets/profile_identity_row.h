#pragma once

#include <QWidget>

class QBoxLayout;
class QLayout;

namespace oravela {

// The profile's fields with the photo column: side by side from 720 px of the row's own width, the fields
// taking the room left of the photo; below that the photo stands above the fields.
class ProfileIdentityRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideBySideFrom = 720;

    explicit ProfileIdentityRow(QWidget* parent = nullptr);

    // The fields (the row takes the layout) and the photo column.
    void setParts(QLayout* fields, QWidget* photo);
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QBoxLayout* m_layout;
    QWidget* m_photo = nullptr;
};

} // namespace oravela
