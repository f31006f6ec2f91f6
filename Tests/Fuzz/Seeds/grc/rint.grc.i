# 0 "Resources/RINT/Tavro.grc"
# 1 "Resources/RINT/Tavro.grc"
# 1 "Resources/ResourceIds.h" 1
# 2 "Resources/RINT/Tavro.grc" 2

'STR#' 32000 "Add-on Name and Description" {
             "Tavro AddOn"
             "Tavro3D Add-On v1.0.10"
}

'STR#' 32505 "Menu Strings" {
             "Tavro"
             "Launch Tavro (Beta)"
}

'GDLG' 32505 Palette | topCaption | close | grow 0 0 240 200 "Tavro" {
            Button 20 20 200 25 LargePlain "Generate Plan"
            Button 20 50 200 25 LargePlain "Download"
            Button 20 80 200 25 LargePlain "Upload"
            LeftText 20 120 200 50 LargePlain ""
            LeftText 20 175 200 20 LargePlain ""
}

'DLGH' 32505 DLG_32505_Tavro {
1 "" Button_0
2 "" Button_1
3 "" Button_2
4 "" LeftText_0
5 "" LeftText_1
}

'GDLG' 32500 Palette | topCaption | close | grow 0 0 450 180 "Tavro - Generate Plan" {
            Browser 0 0 450 180
}

'DLGH' 32500 DLG_32500_Browser {
1 "" Browser_0
}
