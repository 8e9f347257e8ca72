// Controls that show each new state at once, without the theme's fade from
// the previous one.
#pragma once

class wxWindow;

namespace rurirud {

// Makes every control in `parent` (not its grandchildren) change its look
// at once when its state changes. What the controls show is unchanged; only
// the frames between two states are left out.
void ShowStatesAtOnce(wxWindow& parent);

}  // namespace rurirud
