/*
 * Holds the current menu colours and tells subscribers when they are replaced. Picking a design
 * stores it, copies its column of SchemeRows into the one TMenuColors object and then notifies;
 * assigning a foreign colour set takes the same path without the table. Notification calls the
 * registered TEventChange holders in order of registration and the designer's own OnChange last.
 * Holders are owned by the designer but kept as guarded pointers, so entries can become null and
 * are cleared out at the next notification.
 */
#include "VLMMenuDesigner.h"

namespace {

using Scheme = std::array<TColor, TMenuColors::mcCount>;

// One row per colour in declaration order, one column per design in
// TMenuDesign order. A value one step off white or black is the chosen
// colour, not a slip to round off: ItemBackColor 0x00FFFBFF is a faint tint,
// mdSILVER's font colour 0x00020000 a very dark red.
constexpr std::array<std::array<TColor, 7>, TMenuColors::mcCount> SchemeRows{{
    // GutterColor
    {0x00EFEFEF, 0x00E5E2DD, 0x00C7DADE, 0x00EFEFEF, 0x00F1F1F1, 0x00F1F1F1, 0x00F1F1F1},
    // LineColor
    {0x00C6C7C6, 0x00C6C7C6, 0x00748E66, 0x00C6C7C6, 0x00DADADA, 0x00DADADA, 0x00D5D5D5},
    // ItemBackColor
    {0x00FFFBFF, 0x00F0F1EF, 0x00E2E9EB, 0x00FFFBFF, 0x00FFFBFF, 0x00FFFBFF, 0x00F1F1F1},
    // ItemFontColor
    {0x006E1500, 0x00020000, 0x00000000, 0x006E1500, 0x00000000, 0x00000000, 0x002B2B2B},
    // ItemHintColor
    {0x004F4D4C, 0x006E6C6B, 0x00414849, 0x00282828, 0x00646464, 0x00646464, 0x005E5E5E},
    // ItemFontDisabled
    {0x008D8D8D, 0x00838180, 0x00808080, 0x008D8D8D, 0x008D8D8D, 0x008D8D8D, 0x00D5D5D5},
    // ItemHoverColor1
    {0x00E8FDFF, 0x00EEECEB, 0x00E2EBDB, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x006FCBFE},
    // ItemHoverColor2
    {0x0095E3FF, 0x00DDDAD5, 0x00CEDFC2, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x006FCBFE},
    // ItemHoverColor3
    {0x004CD8FF, 0x00CFC7C0, 0x00C8DBBA, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x006FCBFE},
    // ItemHoverColor4
    {0x009DE6FF, 0x00E2DFDA, 0x00DBE7D2, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x006FCBFE},
    // ItemHoverFrame
    {0x0089BBCE, 0x00969795, 0x00748E66, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x006FCBFE},
    // ItemDownColor1
    {0x0072B1FB, 0x00CDC6BD, 0x00C7DADE, 0x00F7C991, 0x00CDCDCD, 0x00E8D2BF, 0x0000A5FF},
    // ItemDownColor2
    {0x004085EC, 0x00B9AEA2, 0x00C7DADE, 0x00F7C991, 0x00CDCDCD, 0x00E8D2BF, 0x0000A5FF},
    // ItemDownColor3
    {0x000B5AE1, 0x00A99C8F, 0x00C7DADE, 0x00F7C991, 0x00CDCDCD, 0x00E8D2BF, 0x0000A5FF},
    // ItemDownColor4
    {0x004C9FFC, 0x00CEC7BF, 0x00C7DADE, 0x00F7C991, 0x00CDCDCD, 0x00E8D2BF, 0x0000A5FF},
    // ItemDownFrame
    {0x0044657A, 0x00968A7C, 0x00748E66, 0x00F7C991, 0x00CDCDCD, 0x00E8D2BF, 0x0000A5FF},
    // MenuBackColor
    {0x00EBD0BA, 0x00464646, 0x00E2E9EB, 0x00F5E9DF, 0x00FFFFFF, 0x00FFFFFF, 0x00F1F1F1},
    // MenuFontColor
    {0x006E1500, 0x00FFFFFF, 0x00000000, 0x006E1500, 0x00000000, 0x00000000, 0x002B2B2B},
    // MenuHoverFontColor
    {0x006E1500, 0x00020000, 0x00000000, 0x000A0A0A, 0x00000000, 0x00000000, 0x002B2B2B},
    // MenuFrameColor
    {0x00868686, 0x00464646, 0x00748E66, 0x00868686, 0x00DADADA, 0x00DADADA, 0x00D5D5D5},
    // MenuHoverColor1
    {0x00C8F4FF, 0x00F8F6F5, 0x00D2E2E6, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x00F1F1F1},
    // MenuHoverColor2
    {0x0079DCFF, 0x00D5D0CD, 0x00A5C4CB, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x00F1F1F1},
    // MenuHoverFrame
    {0x0069BDFF, 0x007A7877, 0x00748E66, 0x00F3DCC0, 0x00DADADA, 0x00F0E1D5, 0x00F1F1F1},
    // ToolBarBackColor
    {0x00F5E9DF, 0x00E5E2DD, 0x00E2E9EB, 0x00F5E9DF, 0x00F1F1F1, 0x00F1F1F1, 0x00F1F1F1},
    // ToolBarFrame
    {0x00CEA27E, 0x00AFA99F, 0x00748E66, 0x00CEA27E, 0x00CDCDCD, 0x00E8D2BF, 0x002B2B2B},
    // CheckedFrame
    {0x003695F2, 0x00908080, 0x00748E66, 0x00CEA27E, 0x00CDCDCD, 0x00E8D2BF, 0x002B2B2B},
    // CheckedColor
    {0x0099E9FD, 0x00E3DFDF, 0x00C7DADE, 0x00F5E9DF, 0x00F1F1F1, 0x00F1F1F1, 0x00F1F1F1},
    // CheckedArrow
    {0x007A3330, 0x00514040, 0x00000000, 0x006E1500, 0x00333333, 0x00333333, 0x002B2B2B},
}};

} // namespace

TMenuColors::TMenuColors(QObject *parent) : QObject(parent) {}

void TEventChange::SetOnChange(QObject *receiver, TNotifyEvent handler)
{
    FReceiver = receiver;
    // A guarded pointer reads null both when no receiver was given and when the receiver has died.
    // This flag keeps the two apart for CanCall().
    FHasReceiver = receiver != nullptr;
    OnChange = std::move(handler);
}

bool TEventChange::CanCall() const
{
    if (!OnChange)
        return false;
    // A handler set without a receiver stays callable for as long as the holder exists; one bound
    // to a receiver ends with it.
    return !FHasReceiver || !FReceiver.isNull();
}

TVLMMenuDesigner::TVLMMenuDesigner(QObject *parent) : QObject(parent)
{
    // Must exist before the first design is loaded, which writes into it. As a child object it is
    // freed by Qt together with the designer.
    FMenuColors = new TMenuColors(this);
    SetBlueColors();
}

TVLMMenuDesigner::~TVLMMenuDesigner()
{
    // Free every holder still registered without calling it: its subscriber
    // may already be gone.
    const auto holders = FChangeEventList;
    FChangeEventList.clear();
    // The copies are guarded too: a holder deleted elsewhere reads null, and deleting null does
    // nothing.
    for (const QPointer<TEventChange> &h : holders)
        delete h.data();
}

void TVLMMenuDesigner::SetMenuDesign(TMenuDesign value)
{
    // Stored before the colours are loaded, so a handler that asks for MenuDesign() during the
    // notification gets the new value. A value outside the enumeration matches no case: it is
    // stored, but no colours change and nobody is notified.
    FMenuDesign = value;
    switch (value) {
    case mdBLUE:
        SetBlueColors();
        break;
    case mdSILVER:
        SetSilverColors();
        break;
    case mdSAND:
        SetSandColors();
        break;
    case mdFLAT:
        SetFlatColors();
        break;
    case mdMODERN:
        SetModernColors();
        break;
    case mdOFFICE:
        SetOfficeColors();
        break;
    case mdWINDOWS10:
        SetWindows10Colors();
        break;
    }
}

void TVLMMenuDesigner::SetMenuColors(const TMenuColors *source)
{
    if (!source)
        return;
    // Only the values are taken over; FMenuColors remains the same object, so pointers from
    // MenuColors() stay valid and source remains the caller's.
    FMenuColors->AssignValues(*source);
    NotifyChange();
}

std::array<TColor, TMenuColors::mcCount> TVLMMenuDesigner::DesignColors(TMenuDesign design)
{
    Scheme s{};
    // The enumerator is the column number, and anything beyond the seven designs falls back to
    // column 0, mdBLUE. For mdSAND, column 2, the gutter colour is 0x00C7DADE.
    const auto col = std::size_t(design) < 7 ? std::size_t(design) : 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = SchemeRows[i][col];
    return s;
}

void TVLMMenuDesigner::loadDesign(TMenuDesign design)
{
    const Scheme s = DesignColors(design);
    // All colours are written before the single notification, so no subscriber sees a mixture of
    // two designs. FMenuDesign is not touched here; only SetMenuDesign() sets it.
    for (int i = 0; i < TMenuColors::mcCount; ++i)
        FMenuColors->SetColor(TMenuColors::Index(i), s[std::size_t(i)]);
    NotifyChange();
}

void TVLMMenuDesigner::SetBlueColors()
{
    loadDesign(mdBLUE);
}
void TVLMMenuDesigner::SetSilverColors()
{
    loadDesign(mdSILVER);
}
void TVLMMenuDesigner::SetSandColors()
{
    loadDesign(mdSAND);
}
void TVLMMenuDesigner::SetFlatColors()
{
    loadDesign(mdFLAT);
}
void TVLMMenuDesigner::SetModernColors()
{
    loadDesign(mdMODERN);
}
void TVLMMenuDesigner::SetOfficeColors()
{
    loadDesign(mdOFFICE);
}
void TVLMMenuDesigner::SetWindows10Colors()
{
    loadDesign(mdWINDOWS10);
}

void TVLMMenuDesigner::AddChangeEvent(TEventChange *AEventChange)
{
    if (!AEventChange || AEventChange->FDesigner)
        return;
    // This mark is what makes a second registration, here or with another designer, be ignored.
    AEventChange->FDesigner = this;
    FChangeEventList.append(AEventChange);
}

void TVLMMenuDesigner::DeleteChangeEvent(TEventChange *AEventChange)
{
    if (!AEventChange)
        return;
    const qsizetype i = FChangeEventList.indexOf(AEventChange);
    // A holder that is not in this designer's list is not its property and must not be freed here.
    if (i < 0)
        return;
    // Taken off the list before it is freed. A notification in progress works on its own copy,
    // where the freed holder reads null and is skipped.
    FChangeEventList.removeAt(i);
    delete AEventChange;
}

qsizetype TVLMMenuDesigner::ChangeEventCount() const
{
    qsizetype n = 0;
    // Holders deleted elsewhere leave a null entry until the next notification, so the length of
    // the list could be too high.
    for (const QPointer<TEventChange> &h : FChangeEventList)
        n += h.isNull() ? 0 : 1;
    return n;
}

bool TVLMMenuDesigner::HasChangeEvent(const TEventChange *AEventChange) const
{
    // Needed because a null argument would otherwise match the entry of a holder that has been
    // deleted.
    if (!AEventChange)
        return false;
    for (const QPointer<TEventChange> &h : FChangeEventList)
        if (h.data() == AEventChange)
            return true;
    return false;
}

void TVLMMenuDesigner::NotifyChange()
{
    // Work on a snapshot of guarded pointers: a handler that removes a holder
    // (its own or another) neither shifts the loop nor leaves it a dangling entry.
    const auto holders = FChangeEventList;
    for (const QPointer<TEventChange> &h : holders) {
        // Tested at each turn, since an earlier handler may have deleted this holder or its
        // receiver.
        if (h && h->CanCall())
            h->OnChange(this);
    }
    // Clears the null entries from the live list, not the snapshot, and only after the loop has
    // finished.
    FChangeEventList.removeAll(QPointer<TEventChange>());
    if (FOnChange)
        FOnChange(this);
}
