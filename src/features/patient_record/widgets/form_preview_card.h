#pragma once

#include <QFrame>
#include <QJsonObject>

#include <optional>

namespace oravela {

// How a form will look to the patient: its name, welcome and description, and each question as an empty
// read-only field. With `fill` it takes the height it is given and scrolls inside.
class FormPreviewCard : public QFrame
{
    Q_OBJECT

public:
    FormPreviewCard(
        const std::optional<QJsonObject>& form, bool previewUnavailable, bool fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildBody(const QJsonObject& form, bool previewUnavailable);
    static QWidget* buildField(const QJsonObject& field, QWidget* parent);
};

} // namespace oravela
