#pragma once

#include <QLineEdit>
#include <QStringList>

#include <optional>

class QCompleter;
class QStringListModel;

namespace oravela {

// A field of a medication line that may offer options under it (dosages, routes, posologies): the ones
// that fit what is typed, all of them when it is blank or already one of them, none right after a pick.
class MedicationOptionField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MedicationOptionField(QWidget* parent = nullptr);

    void setOptions(const QStringList& options);
    const QStringList& options() const { return m_options; }
    // What the pop-up lists now (empty when closed).
    QStringList offered() const;
    void pick(const QString& option);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void offer();

    QStringList m_options;
    std::optional<QString> m_lastPicked;
    QStringListModel* m_model;
    QCompleter* m_completer;
};

} // namespace oravela
