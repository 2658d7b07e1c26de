#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QWidget;

namespace oravela {

class PlanEditor;

// Small pieces the plan screens share.

// A money field typed as cents ("R$ 1.234,56").
QLineEdit* makePlanMoneyEdit(const QString& objectName, QWidget* parent = nullptr);
// A field of digits only.
QLineEdit* makePlanDigitsEdit(const QString& objectName, QWidget* parent = nullptr);
// Puts `text` into a field only when it differs, so a field being typed into keeps its caret.
void setPlanEditText(QLineEdit* edit, const QString& text);
// A button with an icon of the registry at its left.
QPushButton* makePlanIconButton(const QString& label, const QString& icon, bool filled, QWidget* parent = nullptr);
// A bordered card (the kit's card look).
QWidget* makePlanCard(const QString& objectName, QWidget* parent = nullptr);

// Retires what `content` holds: hidden now, deleted after the current event (the click that asked for the
// redraw may come from it).
void retirePlanContent(QPointer<QWidget>& content);
// Retires it and puts a fresh column (no margins, 12 px apart) in its place at the end of `layout`; the
// caller shows it once filled.
QVBoxLayout* renewPlanContent(QPointer<QWidget>& content, QWidget* owner, QLayout* layout);

// Draws `owner` again once after any change of the editor (or of its busy state), when the change's own
// signal returned: the control that caused it may be among what is drawn away.
void redrawAfterPlanChanges(QWidget* owner, const PlanEditor& editor, std::function<void()> redraw);

} // namespace oravela
