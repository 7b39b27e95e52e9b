"""What the saddle groups' tables share."""
