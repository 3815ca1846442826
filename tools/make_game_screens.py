#!/usr/bin/env python3
"""Writes the game's standard screens into data/Interfaces: the in-game menu, the save and load
pages with their delete and overwrite confirmations, the mod pages (main menu and in-game), hidden
movement, mission complete and failed, the credits, the end-of-turn, quit and leave-mission
confirmations and the difficulty choice. Each screen's script is the hand-written .lua of the same
name beside it. The HUD (HUD.xml, with the briefing window and the fading messages) is written by
hand.

Coordinates are in the 1024 x 768 virtual screen; a child's position is absolute. Run from the
repository root:
    python3 tools/make_game_screens.py data
"""
import os
import sys

SECTION = ('SectionU1="0.000000000" SectionV1="0.000000000" SectionU2="1.00000000" '
           'SectionV2="1.00000000" SectionWidth="0" SectionHeight="0" SectionTextureType="0"')


# The panels' colours: the theme's shaded black, which lets what lies under it show, and its
# plain black.
SHADED_BLACK, BLACK = 18, 8


def panel(name, x, y, w, h, caption, colour=SHADED_BLACK):
    return (f'<Child GadgetType="HeadingPanel" GadgetName="{name}" XPosition="{x}" '
            f'YPosition="{y}" Width="{w}" Height="{h}" Caption="{caption}" BGCol="{colour}" '
            'BGAlpha="0.500000000" FontName="VeraBoldFont"/>')


def button(name, x, y, w, caption):
    return (f'<Child GadgetType="Button" GadgetName="{name}" XPosition="{x}" YPosition="{y}" '
            f'Width="{w}" Caption="{caption}" ObstructsMouse="True"/>')


def label(name, x, y, caption="", font="Vera8"):
    return (f'<Child GadgetType="Label" GadgetName="{name}" XPosition="{x}" YPosition="{y}" '
            f'Caption="{caption}" FontName="{font}" HAlignStyle="1" VAlignStyle="1"/>')


def canvas(name, x, y, w, h, image, alphaed=False):
    return (f'<Child GadgetType="Canvas" GadgetName="{name}" XPosition="{x}" YPosition="{y}" '
            f'Width="{w}" Height="{h}" {SECTION} ImageName="{image}" DisableAlphaWrite="False" '
            f'Colored="False" Alphaed="{alphaed}"/>')


def window(name, x, y, w, h, caption, children):
    inner = "".join("\n    " + c for c in children)
    return (f'<Child GadgetType="Window" GadgetName="{name}" XPosition="{x}" YPosition="{y}" '
            f'Width="{w}" Height="{h}" Caption="{caption}" Style="128" ObstructsMouse="True">'
            f'{inner}\n  </Child>')


def interface(name, layer, children):
    body = "".join("\n  " + c for c in children)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<VelmorInterface InterfaceName="{name}" Layer="{layer}">{body}\n'
            '</VelmorInterface>\n')


def in_game_menu():
    return interface("InGameMenu", 6, [
        panel("InGameMenuPanel", 362, 180, 300, 60, "Menu"),
        label("WelcomeUsernameLabel", 372, 248),
        button("ResumeButton", 412, 270, 200, "Resume"),
        button("SaveButton", 412, 320, 200, "Save Game"),
        button("OptionsButton", 412, 365, 200, "Options"),
        button("LoadButton", 412, 410, 200, "Load Game"),
        button("MainMenuButton", 412, 460, 200, "Main Menu"),
        button("ModsButton", 412, 510, 200, "Mods"),
        button("QuitButton", 412, 560, 200, "Quit Game"),
    ])


def slot_page(name, title, prefix, action, deletes=False):
    """Five entries a page: preview, description and an action button each (and a delete button
    on the saved-game pages)."""
    # The page covers the screen it was opened from: the in-game menu's buttons and the HUD would
    # otherwise show through between the entries.
    children = [canvas(f"{name}Background", 0, 0, 1024, 768, "Interfaces/Black.dds"),
                panel(f"{name}Panel", 312, 50, 400, 60, title)]
    for e in range(1, 6):
        y = 130 + (e - 1) * 110
        children += [canvas(f"{prefix}{e}PreviewCanvas", 112, y, 96, 96,
                            "Textures/Essential/Black.png"),
                     label(f"{prefix}{e}DescriptionLabel", 230, y + 40),
                     button(f"{action}{e}Button", 772, y + 36, 140, action)]
        if deletes:
            children.append(button(f"Delete{e}Button", 612, y + 36, 140, "Delete"))
    children += [button("PreviousPageButton", 112, 690, 140, "Previous"),
                 label("PageLabel", 480, 696, "Page 1"),
                 button("NextPageButton", 612, 690, 140, "Next"),
                 button("BackButton", 772, 690, 140, "Back")]
    return interface(name, 7, children)


def notice(name, layer, caption, with_button, ends_mission=False, says_why=False):
    """A notice over the game; one that `ends_mission` dims the game under it and takes every
    click off it (the HUD is out of play once the mission is over); one that `says_why` has a line
    under its caption for the reason (the game or the mission's script fills it in)."""
    backdrop = [canvas(f"{name}Backdrop", 0, 0, 1024, 768, "Interfaces/Black75.dds", True)] \
        if ends_mission else []
    children = backdrop + [panel(f"{name}Panel", 312, 300, 400, 80, caption)]
    if says_why:
        children.append(f'<Child GadgetType="Label" GadgetName="{name}ReasonLabel" '
                        'XPosition="512" YPosition="362" Caption="" FontName="Vera8" '
                        'HAlignStyle="3" VAlignStyle="2"/>')
    if with_button:
        children.append(button("MainMenuButton", 412, 400, 200, "Main Menu"))
    return interface(name, layer, children)


def confirmation(name, layer, question, dims=False, opaque=True):
    """A question over the screen it was asked from, answered by Yes or No; one that `dims` darkens
    what lies under it, so that the question is read on its own. The question's box is opaque, so
    that nothing under it shows through its words, except where `opaque` is False (the end of a
    turn, asked over the game the player is still looking at)."""
    backdrop = [canvas(f"{name}Backdrop", 0, 0, 1024, 768, "Interfaces/Black75.dds", True)] \
        if dims else []
    return interface(name, layer, backdrop + [
        panel(f"{name}Panel", 312, 300, 400, 80, question, BLACK if opaque else SHADED_BLACK),
        # Left of where the pages' entry buttons stand, so that no answer lies over one.
        button("YesButton", 342, 400, 120, "Yes"),
        button("NoButton", 482, 400, 120, "No"),
    ])


def difficulty():
    return interface("Difficulty", 7, [
        panel("DifficultyPanel", 362, 180, 300, 60, "Difficulty"),
        button("EasyButton", 412, 270, 200, "Easy"),
        button("NormalButton", 412, 320, 200, "Normal"),
        button("HardButton", 412, 370, 200, "Hard"),
        button("BackButton", 412, 420, 200, "Back"),
    ])


def credits():
    return interface("Credits", 8, [
        canvas("CreditsBackground", 0, 0, 1024, 768, "Interfaces/Black.dds"),
        button("BackButton", 852, 710, 140, "Back"),
    ])


def main(root):
    folder = os.path.join(root, "Interfaces")
    screens = {
        "InGameMenu.xml": in_game_menu(),
        "SaveGame.xml": slot_page("SaveGame", "Save Game", "Game", "Save", True),
        "LoadGame.xml": slot_page("LoadGame", "Load Game", "Game", "Load", True),
        "LoadGameInGame.xml": slot_page("LoadGameInGame", "Load Game", "Game", "Load", True),
        "Mods.xml": slot_page("Mods", "Mods", "Mod", "Play"),
        "ModsInGame.xml": slot_page("ModsInGame", "Mods", "Mod", "Play"),
        "SaveGameOverwrite.xml": confirmation("SaveGameOverwrite", 8,
                                              "Overwrite this saved game?"),
        "SaveGameDelete.xml": confirmation("SaveGameDelete", 8, "Delete this saved game?"),
        "LoadGameDelete.xml": confirmation("LoadGameDelete", 8, "Delete this saved game?"),
        "LoadGameInGameDelete.xml": confirmation("LoadGameInGameDelete", 8,
                                                 "Delete this saved game?"),
        "EndTurn.xml": confirmation("EndTurn", 6, "End the turn?", opaque=False),
        "QuitGame.xml": confirmation("QuitGame", 8, "Quit the game?"),
        "LeaveMission.xml": confirmation("LeaveMission", 8,
                                         "Leave the mission? Unsaved progress is lost.", True),
        "Difficulty.xml": difficulty(),
        "HiddenMovement.xml": notice("HiddenMovement", 4, "Hidden Movement", False),
        "MissionComplete.xml": notice("MissionComplete", 9, "Mission Complete", True, True),
        "MissionFailed.xml": notice("MissionFailed", 9, "Mission Failed", True, True, True),
        "Credits.xml": credits(),
    }
    for name, text in screens.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
