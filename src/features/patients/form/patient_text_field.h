#pragma once

#include "core/widgets/fields/app_field_frame.h"

class QHBoxLayout;
class QLineEdit;

namespace oravela {

class PatientFieldSettings;

// A labelled line of text of the patient form governed by one field key: the clinic's settings show or
// hide it and mark it required; a value withheld from the user makes it read-only with a lock.
class PatientTextField : public AppFieldFrame
{
    Q_OBJECT

public:
    // An empty `key` is a field the settings do not govern.
    PatientTextField(const QString& baseLabel, const QString& key, QWidget* parent);

    QLineEdit* edit() const { return m_edit; }
    const QString& key() const { return m_key; }
    // A widget before the text (a country code), best made in leadingParent(): not moved, so not styled again.
    void addLeading(QWidget* widget);
    QWidget* leadingParent() const;
    // A widget inside the field before its text (a country code), 12 in from its left edge; best made in
    // edit(). The text starts after it, whatever width it takes.
    void addInnerLeading(QWidget* widget);
    // A widget inside the field after its text (a switch that fills it), best made in edit(); the text
    // stops before it.
    void addInnerTrailing(QWidget* widget);
    // A widget after the text, beside the field (a switch that fills it), made in leadingParent() likewise.
    void addTrailing(QWidget* widget);
    // Label mark, visibility and the withheld state from the settings.
    void applySettings(const PatientFieldSettings& settings);
    // Fails with `message` when the settings require a value and none was typed.
    void requireBySettings(const PatientFieldSettings* settings, const QString& message);

    static inline const QString withheldTip = QStringLiteral(
        "Dado sensível escondido: o seu perfil não tem permissão para ver este campo. O cadastro está salvo; "
        "quem libera é o administrador da clínica, em Configurações > Equipe.");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* innerRow();
    void fitTextBetweenInnerWidgets();

    QString m_baseLabel;
    QString m_key;
    QLineEdit* m_edit;
    QHBoxLayout* m_row;
    QAction* m_lock = nullptr;
    QWidget* m_innerLeading = nullptr;
    QWidget* m_innerTrailing = nullptr;
    QHBoxLayout* m_innerRow = nullptr;
    int m_leadingWidth = 0;
    int m_trailingWidth = 0;
};

} // namespace oravela
