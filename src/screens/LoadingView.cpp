/*
 * Switches the cover object on and off; without one both calls do nothing.
 */
#include "screens/LoadingView.h"

engine::Ref<LoadingView> LoadingView::Instance;

void LoadingView::Show() {
    if (LoadingViewObj)
        LoadingViewObj->SetActive(true);
}

void LoadingView::Hide() {
    if (LoadingViewObj)
        LoadingViewObj->SetActive(false);
}
