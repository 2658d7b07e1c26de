#pragma once

#include "core/utils/app_select_option.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace oravela {

class AppFieldBox;
class AppFieldFrame;
class AppSelectOptionModel;

// The form field for choosing one value of a known list. Below 8 options (and without a manage entry)
// it is a drop-down; from 8 options, or with a manage entry, it opens the searchable select menu (with its
// search box from 8 options). A value that is not among the options shows the placeholder. The choice
// is made again whenever the options change.
class AppSelectField : public QWidget
{
    Q_OBJECT
    // The value a dialog compares to tell what the user changed.
    Q_PROPERTY(QVariant value READ value USER true)

public:
    static constexpr int searchableFrom = 8;
    // The validation message for a value, or nullopt.
    using Validator = std::function<std::optional<QString>(const QVariant& value)>;

    explicit AppSelectField(const QString& label = {}, QWidget* parent = nullptr);

    void setOptions(QList<AppSelectOption> options);
    const QList<AppSelectOption>& options() const { return m_options; }
    // Replaces the value without telling valueChanged.
    void setValue(const QVariant& value);
    QVariant value() const { return m_value; }
    void setPlaceholder(const QString& placeholder);
    void setHelperText(const QString& text, int maxLines = 0);
    void setLeadingIcon(QWidget* icon);
    void setManage(std::optional<AppSelectManage> manage);
    void setSortByLabel(bool sort);
    // From how many options the field searches (filters whose leading "all" option does not count ask for one
    // more).
    void setSearchableFrom(int count);
    // The search menu's Enter over no match takes the typed text as the value (see SelectMenuSettings).
    void setAcceptsTypedText(bool accepts) { m_acceptsTyped = accepts; }
    // Read-only fields show their value but do not open.
    void setReadOnly(bool readOnly);
    void setValidator(Validator validator);
    bool validate();

    bool isSearchable() const;
    AppFieldFrame* frame() const { return m_frame; }
    QComboBox* dropDown() const { return m_combo; }
    AppFieldBox* searchableBox() const { return m_box; }
    // Opens the choice (the drop-down's list or the search menu), as a click would.
    void open();

Q_SIGNALS:
    // The user chose a value (never sent for setValue).
    void valueChanged(const QVariant& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showOptions();
    void rebuild();
    void showValue();
    // By value: the chosen option may live in a list that a listener of valueChanged replaces.
    void choose(QVariant value);

    QList<AppSelectOption> m_options;
    // The options in the order shown.
    QList<AppSelectOption> m_shown;
    QVariant m_value;
    QString m_placeholder;
    std::optional<AppSelectManage> m_manage;
    bool m_sortByLabel = false;
    bool m_readOnly = false;
    bool m_acceptsTyped = false;
    int m_searchableFrom = searchableFrom;
    Validator m_validator;

    AppFieldFrame* m_frame;
    QWidget* m_stack;
    QComboBox* m_combo;
    AppFieldBox* m_box;
    AppSelectOptionModel* m_comboModel;
    QPointer<QWidget> m_leading;
};

} // namespace oravela
