# 0 "Resources/RFIX/Tavro.grc"
# 1 "Resources/RFIX/Tavro.grc"
# 1 "Resources/ResourceIds.h" 1
# 2 "Resources/RFIX/Tavro.grc" 2

'MDID' 32500 "Add-On Identifier" {
 0x54415652
 0x00000001
}

'GICN' 32510 "Tavro" {
 "Images/Tavro.png"
}
